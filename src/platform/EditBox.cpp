/*
 * Runs a text field whose keyboard is simulated: a tap or a direct call opens it, text arrives
 * through the typing methods, and a delegate hears of each step. The flag keyboardOpen_ gates all
 * of this, so typing is refused while it is false, and opening or ending twice does nothing. Typed
 * text passes through filtered() before it reaches text_, and reportChange() then tells the
 * delegate. The box holds a reference to itself around delegate calls, since a delegate may drop
 * the last other one.
 */
#include "platform/EditBox.h"

#include <cstdint>

#include "platform/TextMetrics.h"

namespace engine::ui {

// The pressed and disabled sprites are accepted but unused; only the normal one becomes a child.
EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite*, Scale9Sprite*) {
    return createInitialized<EditBox>([&](EditBox* box) {
        return box->initWithSizeAndBackgroundSprite(size, normalSprite);
    });
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType) {
    Scale9Sprite* bg = normalImage.empty() ? nullptr : Scale9Sprite::create(normalImage);
    return create(size, bg);
}

EditBox::~EditBox() = default;

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
    if (!Widget::init()) return false;
    setContentSize(size);
    if (normalSprite) {
        background_ = normalSprite;
        background_->setAnchorPoint(Vec2::ZERO);
        background_->setPosition(Vec2::ZERO);
        background_->setPreferredSize(size);
        addChild(background_, -1);
    }
    setTouchEnabled(true);
    return true;
}

void EditBox::setFont(const char* name, int size) {
    setFontName(name);
    fontSize_ = size;
}

void EditBox::setPlaceholderFont(const char* name, int size) {
    setPlaceholderFontName(name);
    placeholderFontSize_ = size;
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<EditBox> keep(this);
    // Read before the base class handles the touch, which can change the highlight.
    bool inside = highlighted_;
    Widget::onTouchEnded(touch, event);
    if (inside) openKeyboard();
}

void EditBox::touchDownAction(Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) openKeyboard();
}

void EditBox::openKeyboard() {
    if (keyboardOpen_ || !enabled_) return;
    keyboardOpen_ = true;
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() { endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN); }

void EditBox::endEditing(EditBoxDelegate::EditBoxEndAction action) {
    if (!keyboardOpen_) return;
    // Cleared before the delegate is called, so a delegate that calls closeKeyboard() returns at
    // once instead of ending twice.
    keyboardOpen_ = false;
    RefPtr<EditBox> keep(this);
    if (!delegate_) return;
    delegate_->editBoxEditingDidEndWithAction(this, action);
    // Tested again before each call, because the previous one may have set the delegate to null.
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (delegate_) delegate_->editBoxReturn(this);
}

std::string EditBox::filtered(const std::string& typed, size_t room) const {
    std::u32string cps = text::decodeUtf8(typed);
    std::u32string kept;
    for (char32_t c : cps) {
        // A dropped line break takes no room: "a\nbc" with room 2 gives "ab".
        if (inputMode_ != InputMode::ANY && (c == U'\n' || c == U'\r')) continue;
        if (kept.size() >= room) break;
        kept.push_back(c);
    }
    return text::encodeUtf8(kept);
}

void EditBox::reportChange() {
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

// True means that the keyboard was open, not that the text changed.
bool EditBox::typeText(const std::string& typed) {
    if (!keyboardOpen_) return false;
    size_t have = text::utf8Length(text_);
    // With a limit of 10, 8 characters leave room for 2. After setText gave 12, the room is 0
    // rather than a wrapped-around size_t.
    size_t room = maxLength_ > 0 ? (size_t(maxLength_) > have ? size_t(maxLength_) - have : 0) : SIZE_MAX;
    std::string add = filtered(typed, room);
    if (add.empty()) return true;
    text_ += add;
    reportChange();
    return true;
}

bool EditBox::deleteBackward(int n) {
    if (!keyboardOpen_) return false;
    size_t have = text::utf8Length(text_);
    if (n <= 0 || have == 0) return true;
    // Counts code points, not bytes; an n beyond the length empties the text.
    text_ = text::utf8Prefix(text_, have > size_t(n) ? have - size_t(n) : 0);
    reportChange();
    return true;
}

bool EditBox::replaceText(const std::string& typed) {
    if (!keyboardOpen_) return false;
    std::string next = filtered(typed, maxLength_ > 0 ? size_t(maxLength_) : SIZE_MAX);
    if (next == text_) return true;
    text_ = next;
    reportChange();
    return true;
}

bool EditBox::pressReturn() {
    if (!keyboardOpen_) return false;
    endEditing(EditBoxDelegate::EditBoxEndAction::RETURN);
    return true;
}

void EditBox::onExit() {
    keyboardOpen_ = false;
    Widget::onExit();
}

std::string EditBox::getDumpText() const {
    std::string out = "\"" + text_ + "\"";
    if (text_.empty() && !placeholder_.empty()) out += " placeholder \"" + placeholder_ + "\"";
    if (keyboardOpen_) out += " editing";
    return out;
}

}  // namespace engine::ui
