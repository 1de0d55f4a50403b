#pragma once
// Errors raised by the line list and the file code. what() carries the message as
// Shift-JIS bytes, exactly as the error report shows it.
#include <stdexcept>
#include <string>

namespace questions {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& sjisMessage) : std::runtime_error(sjisMessage) {}
};

// Index out of range: "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)".
class EListError : public Error {
public:
    explicit EListError(int index);
    int index() const { return index_; }

private:
    int index_;
};

// "ﾌｧｲﾙ %s は開けません", the path as the windows show it (FilePath::Shown).
class EFOpenError : public Error {
public:
    explicit EFOpenError(const std::string& path);
};

// "ﾌｧｲﾙ %s を作成できません", the path as the windows show it.
class EFCreateError : public Error {
public:
    explicit EFCreateError(const std::string& path);
};

// "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"
class EWriteError : public Error {
public:
    EWriteError();
};

// A file whose content is not what it claims to be: a CSV file with a quote left open, a
// file whose mark says UTF-8 when its bytes are not. The message names the file and, where
// there is one, the row; nothing has been changed when it is raised.
class EFileFormatError : public Error {
public:
    using Error::Error;
};

}  // namespace questions
