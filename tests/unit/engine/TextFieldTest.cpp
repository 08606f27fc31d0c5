// The text field: typed text and the delete key reach only an attached field, one field has the
// keyboard at a time, the host's keyboard hook follows, and the delegate may refuse every change.
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextField.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

/// Refuses inserts once the text would pass `limit` characters, and every detach while `keep` is set.
class Limit : public TextFieldDelegate {
public:
    bool onTextFieldInsertText(TextField* f, const std::string& text) override {
        return f->getCharCount() + static_cast<int>(text.size()) > limit;
    }
    bool onTextFieldDetachWithIME(TextField*) override { return keep; }
    int limit = 100;
    bool keep = false;
};

class TextFieldTest : public zvtest::HeadlessTest {
protected:
    EventDispatcher* dispatcher() const { return Director::getInstance()->getEventDispatcher(); }
    TextField* makeField() {
        auto field =
            TextField::create("Level number", TTFConfig{"res/font/tovik_QEL.ttf", 30}, Size(300, 60));
        EXPECT_TRUE(field);
        scene()->addChild(field.get());
        return field.get();
    }
};

TEST_F(TextFieldTest, OnlyTheAttachedFieldTakesTypedTextAndDeletes) {
    std::vector<bool> keyboard;
    dispatcher()->setTextInputHook([&](bool shown) { keyboard.push_back(shown); });
    TextField* a = makeField();
    TextField* b = makeField();
    dispatcher()->dispatchTextInput("x");
    EXPECT_EQ(a->getString(), "");
    EXPECT_EQ(a->getLabel()->getString(), "Level number") << "the placeholder shows while empty";

    ASSERT_TRUE(a->attachWithIME());
    EXPECT_TRUE(dispatcher()->isTextInputActive());
    dispatcher()->dispatchTextInput("4é");
    dispatcher()->dispatchTextInput("2\n9");
    EXPECT_EQ(a->getString(), "4é2") << "one line only";
    EXPECT_EQ(a->getCharCount(), 3);
    dispatcher()->dispatchTextDeleteBackward();
    dispatcher()->dispatchTextDeleteBackward();
    EXPECT_EQ(a->getString(), "4") << "a two-byte letter goes as one";

    // The second field takes the keyboard from the first.
    ASSERT_TRUE(b->attachWithIME());
    EXPECT_FALSE(a->isAttached());
    dispatcher()->dispatchTextInput("7");
    EXPECT_EQ(a->getString(), "4");
    EXPECT_EQ(b->getString(), "7");
    b->removeFromParent();  // leaving the stage gives the keyboard up
    EXPECT_FALSE(dispatcher()->isTextInputActive());
    dispatcher()->dispatchTextDeleteBackward();
    EXPECT_EQ(a->getString(), "4");
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(TextFieldTest, TheDelegateMayRefuseInsertsAndDetaching) {
    Limit limit;
    limit.limit = 2;
    TextField* field = makeField();
    field->setDelegate(&limit);
    field->attachWithIME();
    for (const char* typed : {"1", "2", "3", "45"}) dispatcher()->dispatchTextInput(typed);
    EXPECT_EQ(field->getString(), "12");
    limit.keep = true;
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(field->isAttached());
    limit.keep = false;
    EXPECT_TRUE(field->detachWithIME());
    EXPECT_FALSE(field->detachWithIME()) << "not attached any more";
    field->setString("abc");
    EXPECT_EQ(field->getLabel()->getString(), "abc");
}

}  // namespace
