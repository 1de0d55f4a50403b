#include "questions/Errors.h"

#include "questions/Cp932.h"

namespace questions {

namespace {

std::string listMessage(int index) {
    return sj("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (") + std::to_string(index) + ")";
}

}  // namespace

EListError::EListError(int index) : Error(listMessage(index)), index_(index) {}

// The path goes in as the windows show it: CP932 text, not the file system's name.
EFOpenError::EFOpenError(const std::string& path) : Error(sj("ﾌｧｲﾙ ") + path + sj(" は開けません")) {}

EFCreateError::EFCreateError(const std::string& path) : Error(sj("ﾌｧｲﾙ ") + path + sj(" を作成できません")) {}

EWriteError::EWriteError() : Error(sj("ｽﾄﾘｰﾑへの書き込みｴﾗｰ")) {}

}  // namespace questions
