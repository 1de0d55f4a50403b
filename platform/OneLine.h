#pragma once
// The validator of one-line fields (Edit, and ComboBox's text). Internal to the platform
// layer.
#include <QValidator>

namespace platform {

// A one-line field never holds a line break: a saved break would split its line in two and
// shift every later record by one on the next load. A break that arrives anyway (pasted,
// dropped, set by an assistive tool) becomes a blank, which is also how the field draws it,
// so what is stored is what the user sees, and words on either side stay apart. A CR LF pair
// is one break. A NUL goes the same way: loading stops at a NUL byte, so one saved in a line
// would cut the file short.
class OneLine : public QValidator {
public:
    explicit OneLine(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

}  // namespace platform
