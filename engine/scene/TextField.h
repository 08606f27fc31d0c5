/// A one-line text input: it shows a placeholder while empty, takes the keyboard when attached and
/// edits its text from the typed text and the delete key that the host delivers through the event
/// dispatcher (desktop: the window's key and text events; a phone: the host's soft keyboard, shown and
/// hidden through the dispatcher's text input hook). A delegate may refuse each change.
#pragma once

#include <string>

#include "engine/event/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace engine {

class TextField;

/// What a text field asks before it changes; every answer "true" refuses the change.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextField* /*field*/) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField* /*field*/) { return false; }
    /// `text` is about to be appended.
    virtual bool onTextFieldInsertText(TextField* /*field*/, const std::string& /*text*/) { return false; }
    /// `deleted` (the last character) is about to be removed.
    virtual bool onTextFieldDeleteBackward(TextField* /*field*/, const std::string& /*deleted*/) {
        return false;
    }
};

/// Text input node of a fixed box; the text sits at the box's left edge, centred vertically.
class TextField : public Node {
public:
    /// Null when the font cannot be read.
    static RefPtr<TextField> create(const std::string& placeholder, const TTFConfig& font, const Size& box);
    bool init(const std::string& placeholder, const TTFConfig& font, const Size& box);
    ~TextField() override;

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    /// Takes the keyboard (unless the delegate refuses); typed text then arrives here. False if refused.
    bool attachWithIME();
    /// Gives the keyboard up (unless the delegate refuses). False if refused or not attached.
    bool detachWithIME();
    bool isAttached() const { return attached_; }

    /// Appends typed text (one line: anything from a line break on is dropped), asking the delegate.
    void insertText(const std::string& text);
    /// Removes the last character, asking the delegate.
    void deleteBackward();
    /// Replaces the text without asking the delegate.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Characters (code points) of the text.
    int getCharCount() const;

    void setTextColor(const Color4B& color);
    void setPlaceHolderColor(const Color4B& color);
    const std::string& getPlaceHolder() const { return placeholder_; }
    /// The label that shows the text or the placeholder.
    Label* getLabel() const { return label_.get(); }

    void onExit() override;
    const char* getDescription() const override { return "TextField"; }

private:
    void refresh();

    std::string text_;
    std::string placeholder_;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B(127, 127, 127, 255);
    RefPtr<Label> label_;
    TextFieldDelegate* delegate_ = nullptr;
    RefPtr<EventListenerCustom> inputListener_;
    RefPtr<EventListenerCustom> deleteListener_;
    bool attached_ = false;
};

}  // namespace engine
