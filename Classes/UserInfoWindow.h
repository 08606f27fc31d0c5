/// The player's profile: avatar, account number and version, with a button that writes to support
/// and a way back. Opened from the settings panel's user-info toggle.
#pragma once

#include <cstdint>
#include <string>

#include "QuestionWindow.h"
#include "engine/scene/Sprite.h"

/// Profile window on a white panel as wide as the screen.
class UserInfoWindow : public QuestionWindow {
public:
    /// Panel height.
    static constexpr float PANEL_HEIGHT = 658;
    /// The answers, by index.
    enum Answer : size_t { EMAIL = 0, BACK = 1 };
    /// The avatar sheet and the number of avatars on it.
    static constexpr const char* AVATAR_SHEET = "res/avatar/avatars.plist";
    static constexpr int AVATAR_COUNT = 16;

    ENGINE_CREATE_FUNC(UserInfoWindow)
    /// Avatar, account number, version, the support button with the address under it, back.
    bool init() override;

    /// Sends the feedback mail; the window stays.
    void emailButtonCallback();
    /// Closes the window.
    void backButtonCallback();

    /// The stored account number as a 64-bit number; 0 before sign-on or when the stored text is not
    /// a whole number in range.
    static int64_t getAccountNumber();
    /// The stored account text read as getAccountNumber reads it.
    static int64_t parseAccountNumber(const std::string& text);
    /// The avatar of an account number, always one of the sheet's (negative numbers count from the end).
    static int getAvatarIndex(int64_t accountNumber);
    /// The sheet's frame name of an avatar index (0 .. 15).
    static const char* getAvatarFrameName(int index);

    engine::Sprite* getAvatar() const { return avatar_.get(); }
    engine::Label* getAccountLabel() const { return accountLabel_.get(); }
    engine::Label* getVersionLabel() const { return versionLabel_.get(); }
    engine::Label* getAddressLabel() const { return addressLabel_.get(); }
    UIComponentButton* getEmailButton() const { return getButton(EMAIL); }
    UIComponentButton* getBackButton() const { return getButton(BACK); }
    /// The avatar index shown.
    int getAvatarIndexShown() const { return avatarIndex_; }

private:
    /// A centred one-line label of that text and colour, scaled down to fit the panel's width.
    engine::RefPtr<engine::Label> addLine(const std::string& text, float fontSize,
                                          const engine::Color3B& color, float y);

    engine::RefPtr<engine::Sprite> avatar_;
    engine::RefPtr<engine::Label> accountLabel_;
    engine::RefPtr<engine::Label> versionLabel_;
    engine::RefPtr<engine::Label> addressLabel_;
    int avatarIndex_ = 0;
};
