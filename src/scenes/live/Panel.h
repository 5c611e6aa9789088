// Panel: one note of the live, one trail piece of a held note or a swipe, or the chart's end
// marker; Panel::PanelInfo: one lane of a multi-tap. Built once per live by the chart build
// (LiveChart), moved, judged and played by the live scene.
#pragma once

#include <vector>

// Kinds of Panel::kind.
namespace PanelKind {
inline constexpr int kEndMarker = -1;
inline constexpr int kSingle = 1;
inline constexpr int kLong = 2;
inline constexpr int kSwipe = 4;
inline constexpr int kTrail = 50;
// Multi-taps keep their chart code (3, 30 or 41) as their kind.
inline constexpr int kMultiTap = 3;
inline constexpr int kMultiFlick = 30;
inline constexpr int kMultiFast = 41;
}  // namespace PanelKind

class Panel {
public:
    // One lane of a multi-tap.
    struct PanelInfo {
        int lane = 0;
        int state = 0;
        float startX = 0.0f;
        float startY = 0.0f;
        float hitX = 0.0f;
        float hitY = 0.0f;
        int noteId = 0;
        float distance = 0.0f;
        float angle = 0.0f;
        int judge = -1;  // Judge, -1 until judged
    };

    Panel() = default;
    virtual ~Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Does nothing else.
    virtual bool init() { return true; }

    int noteId = 0;
    int lane = 0;
    int kind = 0;
    float appearTime = 0.0f;
    float endAppearTime = 0.0f;
    float hitTime = 0.0f;
    float endHitTime = 0.0f;
    int state = 0;
    int tailState = 0;
    float startX = 0.0f;
    float startY = 0.0f;
    float hitX = 0.0f;
    float hitY = 0.0f;
    float distance = 0.0f;
    float angle = 0.0f;
    int holdJoin = 0;
    int swipeJoin = 0;
    int multiInRow = 0;
    int parentIndex = 0;
    bool fast = false;
    std::vector<PanelInfo> subNotes;
    bool multiDone = false;
    std::vector<Panel*> chain;  // not owned: every panel belongs to the live's chart store
    int nextChainIndex = 0;
    Panel* chainHead = nullptr;
    bool counted = false;
    int chainIndex = 0;
    float opacity = 0.0f;
    int diagonal = 0;
    int arrow = 0;
    int headKind = 0;
    int tailKind = 0;
    int subtype = 0;
    float autoWindow = 0.0f;
    float autoSwipeWindow = 0.0f;
};
