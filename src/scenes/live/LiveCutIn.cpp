/*
 * Gives a cut-in a free side of the screen and rolls the random look of its pieces. show marks the
 * side busy, then hands the pieces to the screen with a callback that frees it.
 */
#include "scenes/live/LiveCutIn.h"

#include "platform/Clock.h"

LiveCutIn::Pieces LiveCutIn::piecesFor(int rarity) {
    switch (rarity) {
        case 2: return {8, 1.0f};
        case 3: return {9, 1.2f};
        case 4: return {12, 1.2f};
        default: return {6, 1.0f};
    }
}

std::vector<CutInPiece> LiveCutIn::drawPieces(int rarity, float visibleWidth, float visibleHeight) {
    const Pieces kind = piecesFor(rarity);
    // A remainder by a screen of no width or height would divide by zero: such a screen places
    // every piece at 0.
    const unsigned width = visibleWidth >= 1.0f ? unsigned(visibleWidth) : 0u;
    const unsigned halfHeight = visibleHeight * 0.5f >= 1.0f ? unsigned(visibleHeight * 0.5f) : 0u;
    std::vector<CutInPiece> pieces;
    pieces.reserve(size_t(kind.count));
    for (int i = 0; i < kind.count; ++i) {
        CutInPiece p;
        p.texture = int(engine::Random::arc4random() % 3u);
        // The roll spans 0.5 to 0.99 before the factor: a remainder of 49 at rarity 4 gives 0.99 x
        // 1.2 = 1.188.
        p.scale = kind.factor * (float(engine::Random::arc4random() % 50u) / 100.0f + 0.5f);
        p.opacity = int((float(engine::Random::arc4random() % 50u) / 100.0f + 0.5f) * 255.0f);
        // Drawn even when width is 0, so each piece takes seven random numbers on any screen.
        const uint32_t rx = engine::Random::arc4random();
        p.x = width ? float(rx % width) : 0.0f;
        const uint32_t ry = engine::Random::arc4random();
        p.y = halfHeight ? float(ry % halfHeight) : 0.0f;
        p.fadeIn = float(engine::Random::arc4random() % 5u) / 100.0f + 0.05f;
        p.rise = visibleHeight + float(engine::Random::arc4random() % 300u);
        pieces.push_back(p);
    }
    return pieces;
}

bool LiveCutIn::show(int member, int rarity, float visibleWidth, float visibleHeight, LivePlayScreen& screen) {
    bool left;
    // Members below 5 fall back to the right when the left is busy; others use only the right.
    // With no side free, no random numbers are drawn.
    if (member < 5 && !isSkillCutInOff)
        left = true;
    else if (!isSkillCutInOff2)
        left = false;
    else
        return false;
    (left ? isSkillCutInOff : isSkillCutInOff2) = true;
    std::vector<CutInPiece> pieces = drawPieces(rarity, visibleWidth, visibleHeight);
    // The side is already marked here, so a callback run at once still leaves it free.
    screen.showCutIn(member, left, pieces, [this, left]() { (left ? isSkillCutInOff : isSkillCutInOff2) = false; });
    return true;
}
