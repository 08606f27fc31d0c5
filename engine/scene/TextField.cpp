/*
 * Holds one line of UTF-8 text and mirrors it, or the placeholder, into a child label. Attaching
 * registers two listeners with the event dispatcher, one for typed text and one for the delete
 * key, and records the field in a pointer shared by all fields; detaching undoes this. Edits from
 * the listeners ask the delegate first, then change the text and call refresh, which keeps the
 * label in step.
 */
#include "engine/scene/TextField.h"

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {

/// Byte length of the last UTF-8 character of a non-empty text.
size_t getLastCharBytes(const std::string& text) {
    // Continuation bytes have the bit form 10xxxxxx, and stepping back over them finds the lead
    // byte. For "é", stored as C3 A9, the result is 2. An empty text would make the subtraction
    // wrap round.
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return text.size() - start;
}

/// The field that has the keyboard; one at a time.
TextField* attachedField = nullptr;

}  // namespace

RefPtr<TextField> TextField::create(const std::string& placeholder, const TTFConfig& font, const Size& box) {
    return createRef<TextField>(placeholder, font, box);
}

bool TextField::init(const std::string& placeholder, const TTFConfig& font, const Size& box) {
    if (!Node::init()) return false;
    placeholder_ = placeholder;
    label_ = Label::createWithTTF(font, placeholder);
    if (!label_) return false;
    setContentSize(box);
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    label_->setPosition(0, box.height / 2);
    addChild(label_.get());
    refresh();
    return true;
}

TextField::~TextField() {
    // Otherwise the next attach would call into a destroyed field.
    if (attachedField == this) attachedField = nullptr;
}

void TextField::refresh() {
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else {
        label_->setString(text_);
        label_->setTextColor(textColor_);
    }
}

bool TextField::attachWithIME() {
    if (attached_) return true;
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
    if (attachedField && attachedField != this) attachedField->detachWithIME();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    inputListener_ = EventListenerCustom::create(EventDispatcher::EVENT_TEXT_INPUT, [this](EventCustom* e) {
        if (const auto* text = static_cast<const std::string*>(e->getUserData())) insertText(*text);
    });
    deleteListener_ = EventListenerCustom::create(EventDispatcher::EVENT_TEXT_DELETE,
                                                  [this](EventCustom*) { deleteBackward(); });
    dispatcher->addEventListenerWithFixedPriority(inputListener_.get(), 1);
    dispatcher->addEventListenerWithFixedPriority(deleteListener_.get(), 1);
    attached_ = true;
    attachedField = this;
    // Must follow the former field's detach, which turns text input off as its last step.
    dispatcher->setTextInputActive(true);
    return true;
}

bool TextField::detachWithIME() {
    if (!attached_) return false;
    if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Both callbacks capture the raw field pointer, so they must leave the dispatcher before the
    // field is destroyed.
    dispatcher->removeEventListener(inputListener_.get());
    dispatcher->removeEventListener(deleteListener_.get());
    inputListener_ = nullptr;
    deleteListener_ = nullptr;
    attached_ = false;
    if (attachedField == this) attachedField = nullptr;
    dispatcher->setTextInputActive(false);
    return true;
}

void TextField::insertText(const std::string& typed) {
    // Without a line break find_first_of gives npos and substr keeps the whole text; text that
    // starts with a break becomes empty and is ignored.
    const std::string text = typed.substr(0, typed.find_first_of("\r\n"));
    if (text.empty()) return;
    if (delegate_ && delegate_->onTextFieldInsertText(this, text)) return;
    text_ += text;
    refresh();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    const size_t bytes = getLastCharBytes(text_);
    const std::string deleted = text_.substr(text_.size() - bytes);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted)) return;
    text_.erase(text_.size() - bytes);
    refresh();
}

void TextField::setString(const std::string& text) {
    text_ = text.substr(0, text.find_first_of("\r\n"));
    refresh();
}

int TextField::getCharCount() const {
    int n = 0;
    // Counts each byte that does not continue a character, so C3 A9 adds 1.
    for (unsigned char c : text_) n += (c & 0xC0) != 0x80;
    return n;
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::onExit() {
    // A field leaving the stage gives the keyboard up, whatever its delegate says.
    if (attached_) {
        TextFieldDelegate* delegate = delegate_;
        // With no delegate set, detachWithIME has nobody to ask and cannot be refused; the pointer
        // is restored afterwards so that later attaches and edits ask it again.
        delegate_ = nullptr;
        detachWithIME();
        delegate_ = delegate;
    }
    Node::onExit();
}

}  // namespace engine
