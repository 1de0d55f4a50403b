/*
 * Sets up Qt widgets as frames, groups and pictures. The work is done in the constructors, after
 * the base class has created, placed and shown the widget.
 */
#include "platform/Containers.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

#include "platform/Pictures.h"
#include "platform/QtText.h"

namespace platform {

Panel::Panel(Container& parent, int left, int top, int width, int height, BevelCut outer, BevelCut inner)
    : ControlOf(parent, left, top, width, height) {
    QFrame* f = widget();
    // Qt draws one frame here, so the outer bevel decides its look and the inner one counts only
    // when there is no outer. Raised outside with lowered inside gives a raised frame 2 wide.
    const BevelCut main = outer != BevelCut::None ? outer : inner;
    f->setFrameShape(main == BevelCut::None ? QFrame::NoFrame : QFrame::Panel);
    f->setFrameShadow(main == BevelCut::Lowered ? QFrame::Sunken : QFrame::Raised);
    f->setLineWidth(outer != BevelCut::None && inner != BevelCut::None ? 2 : 1);
}

GroupBox::GroupBox(Container& parent, int left, int top, int width, int height, const Bytes& caption)
    : ControlOf(parent, left, top, width, height) {
    widget()->setTitle(ToQ(caption));
}

QWidget* GroupBox::ClientWidget() const { return widget_; }

Bevel::Bevel(Container& parent, int left, int top, int width, int height)
    : ControlOf(parent, left, top, width, height) {
    QFrame* f = widget();
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Goes beneath the siblings that already exist, so a bevel made after the controls it
    // surrounds does not cover them.
    f->lower();
}

Image::Image(Container& parent, int left, int top, int width, int height, const char* resource)
    : ControlOf(parent, left, top, width, height) {
    QLabel* l = widget();
    l->setScaledContents(true);
    l->setPixmap(PngPicture(QString::fromLatin1(resource)));
}

}  // namespace platform
