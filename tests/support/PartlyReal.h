#pragma once
// The real services for the dialogs a test asks for (Qt's file dialog, Qt's message boxes
// that ask a question) and the fake ones for everything else, so that an error report is
// recorded rather than shown in a box nobody closes. Answer the real ones with Modal.h.
#include <memory>
#include <string>

#include "platform/RealServices.h"
#include "platform/Services.h"
#include "support/FakeServices.h"

class PartlyRealServices : public platform::Services {
public:
    explicit PartlyRealServices(FakeServices& fake) : fake_(fake) {}
    bool realFileDialogs = true;
    bool realQuestions = false;  // the Yes/No and save-changes questions

    bool RunFileDialog(const platform::FileDialogRequest& r, QString& path) override {
        return realFileDialogs ? real_->RunFileDialog(r, path) : fake_.RunFileDialog(r, path);
    }
    void ShowMessage(const platform::MessageBoxRequest& r) override { fake_.ShowMessage(r); }
    bool AskYesNo(const platform::MessageBoxRequest& r) override {
        return realQuestions ? real_->AskYesNo(r) : fake_.AskYesNo(r);
    }
    platform::SaveChoice AskSaveChanges(const platform::MessageBoxRequest& r) override {
        return realQuestions ? real_->AskSaveChanges(r) : fake_.AskSaveChanges(r);
    }
    void PlaySound(const std::string& name) override { fake_.PlaySound(name); }
    void ShowHelp(const std::string& name, int command, platform::Form* owner) override {
        fake_.ShowHelp(name, command, owner);
    }
    void ShellExecute(const std::string& verb, const std::string& target) override {
        fake_.ShellExecute(verb, target);
    }
    int64_t Now() override { return fake_.Now(); }
    std::string ShortDate() override { return fake_.ShortDate(); }

private:
    FakeServices& fake_;
    std::unique_ptr<platform::Services> real_ = platform::MakeRealServices();
};

// Installs PartlyRealServices for the life of the object, then puts back what was there.
class UsePartlyReal {
public:
    UsePartlyReal() {
        auto s = std::make_unique<PartlyRealServices>(fake());
        services_ = s.get();
        saved_ = platform::SetServices(std::move(s));
    }
    ~UsePartlyReal() { platform::SetServices(std::move(saved_)); }
    UsePartlyReal(const UsePartlyReal&) = delete;
    UsePartlyReal& operator=(const UsePartlyReal&) = delete;
    PartlyRealServices& operator*() const { return *services_; }
    PartlyRealServices* operator->() const { return services_; }

private:
    PartlyRealServices* services_;
    std::unique_ptr<platform::Services> saved_;
};
