// The text edit box: a field on a nine-slice background that opens the device keyboard when
// tapped. There is no keyboard here: tests type through the hooks at the end of the class.
//
// Delegate order: opening the keyboard (a tap on the box, touchDownAction with ENDED, or
// openKeyboard) calls editBoxEditingDidBegin; each change typed calls editBoxTextChanged with the
// new text; ending (the return key, closeKeyboard) calls editBoxEditingDidEndWithAction, then
// editBoxEditingDidEnd, then editBoxReturn. Calls happen inside the call that caused them (the
// keyboard is the outside world). The box is kept alive while a delegate call runs; leaving the
// scene closes the keyboard without delegate calls.
//
// Typed text: at most getMaxLength() characters (code points; 0 or less: no limit), the rest of
// what is typed is dropped; every input mode but ANY drops line breaks. setText sets the text as
// given (the limit applies to typing).
#pragma once

#include <string>

#include "platform/Label.h"
#include "platform/Scale9Sprite.h"
#include "platform/Widget.h"

namespace engine::ui {

class EditBox;

class EditBoxDelegate {
public:
    enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(EditBox* editBox) {}
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EditBoxEndAction action) {}
};

class EditBox : public Widget {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };

    // The background may be null (no picture); the box is created all the same.
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);
    // A missing picture leaves the box without background (it is not an error).
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);
    ~EditBox() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    void setText(const char* text) { setText(std::string(text ? text : "")); }
    void setText(const std::string& text) { text_ = text; }
    std::string getText() const { return text_; }
    void setPlaceHolder(const char* text) { placeholder_ = text ? text : ""; }
    void setPlaceHolder(const std::string& text) { placeholder_ = text; }
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const char* name, int size);
    void setFontName(const char* name) { fontName_ = name ? name : ""; }
    void setFontSize(int size) { fontSize_ = size; }
    void setFontColor(const Color3B& color) { fontColor_ = Color4B(color); }
    void setFontColor(const Color4B& color) { fontColor_ = color; }
    const std::string& getFontName() const { return fontName_; }
    int getFontSize() const { return fontSize_; }
    const Color4B& getFontColor() const { return fontColor_; }
    void setPlaceholderFont(const char* name, int size);
    void setPlaceholderFontName(const char* name) { placeholderFontName_ = name ? name : ""; }
    void setPlaceholderFontSize(int size) { placeholderFontSize_ = size; }
    void setPlaceholderFontColor(const Color3B& color) { placeholderColor_ = Color4B(color); }
    void setPlaceholderFontColor(const Color4B& color) { placeholderColor_ = color; }
    const std::string& getPlaceholderFontName() const { return placeholderFontName_; }
    int getPlaceholderFontSize() const { return placeholderFontSize_; }
    const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }
    void setTextHorizontalAlignment(TextHAlignment a) { alignment_ = a; }
    TextHAlignment getTextHorizontalAlignment() const { return alignment_; }

    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int getMaxLength() const { return maxLength_; }

    Scale9Sprite* getBackgroundSprite() const { return background_; }

    // A complete touch (ENDED) opens the keyboard, as a tap does.
    void touchDownAction(Ref* sender, TouchEventType type);
    void openKeyboard();
    void closeKeyboard();
    bool isKeyboardOpen() const { return keyboardOpen_; }

    // ---- test hooks: the keyboard ---------------------------------------------------------------
    // Appends typed text (needs the keyboard open; false otherwise). Applies the limit and the
    // line rule, then reports the change when the text changed.
    bool typeText(const std::string& text);
    // Removes the last n characters.
    bool deleteBackward(int n = 1);
    // Replaces the whole text as typed (select all, then type).
    bool replaceText(const std::string& text);
    // The return key: ends editing with the RETURN action.
    bool pressReturn();

    void onExit() override;
    std::string getDumpText() const override;

    EditBox() = default;

protected:
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    std::string filtered(const std::string& typed, size_t room) const;
    void endEditing(EditBoxDelegate::EditBoxEndAction action);
    void reportChange();

    EditBoxDelegate* delegate_ = nullptr;
    Scale9Sprite* background_ = nullptr;  // child
    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    int fontSize_ = 20;
    Color4B fontColor_ = Color4B::WHITE;
    std::string placeholderFontName_;
    int placeholderFontSize_ = 20;
    Color4B placeholderColor_ = Color4B::GRAY;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    int maxLength_ = -1;
    bool keyboardOpen_ = false;
};

}  // namespace engine::ui
