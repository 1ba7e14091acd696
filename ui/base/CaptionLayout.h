// Where the skinned caption's own buttons and menu-bar items are drawn and
// hit, and what a press, hover or release over them does. Kept apart from
// the window so the geometry and the click rules can be checked alone.
#pragma once

#include <windows.h>

// Hit codes of the caption elements.
enum CaptionElement : int {
  kCaptionNothing = 0,
  kCaptionMinimize = 1,
  kCaptionMaximize = 2,
  kCaptionClose = 3,
  kCaptionMenuFile = 4,
  kCaptionMenuEdit = 5,
  kCaptionMenuView = 6,
  kCaptionMenuHelp = 7,
};

inline bool IsCaptionMenuItem(int code) { return code >= kCaptionMenuFile && code <= kCaptionMenuHelp; }

struct CaptionLayout {
  static constexpr int kCaptionHeight = 33;
  static constexpr int kSideInset = 5;

  // Inputs: sizes of one button image, the caption-middle bitmap's width and the switches.
  int closeWidth = 0, closeHeight = 0;
  int minimizeWidth = 0, minimizeHeight = 0;
  int buttonGap = 5;
  int captionMiddleWidth = 0;
  bool menuVisible = false;
  bool viewHidden = false;
  bool greek = false;

  // Outputs of Place, in the coordinates the frame is drawn in.
  RECT closeRect{};
  RECT minimizeRect{};
  RECT menuRects[4]{};  // items 4 to 7

  // Places the buttons and items for a client width.
  void Place(int clientWidth);
  // The element at a screen point, given the screen position of the client
  // origin and the window's top edge.
  int HitTest(POINT screen, POINT clientOrigin, int windowTop) const;
};

// The main frame's three caption buttons: close, minimise and maximise from
// the right, each centred in the caption band. The hit boxes are the drawn
// rectangles, taken from the window's corner, so they stay where the buttons
// are drawn whatever the system's fixed frame is (the client edge, three
// pixels plus that frame in, moves with it; the dialogs fix it at one pixel).
struct FrameCaptionLayout {
  // Inputs: caption band height, width of its right end, sizes of one button image.
  int captionHeight = CaptionLayout::kCaptionHeight;
  int captionRightWidth = 0;
  int buttonGap = 5;
  int closeWidth = 0, closeHeight = 0;
  int minimizeWidth = 0, minimizeHeight = 0;
  int maximizeWidth = 0, maximizeHeight = 0;

  // Outputs of Place, in window coordinates.
  RECT closeRect{};
  RECT minimizeRect{};
  RECT maximizeRect{};

  void Place(int windowWidth);
  // The button at a screen point, given the screen position of the window's corner.
  int HitTest(POINT screen, POINT windowOrigin) const;
};

// The press, hover and release rules of the caption elements.
class CaptionClicks {
 public:
  struct Result {
    bool repaint = false;        // repaint the frame (at once)
    bool capture = false;        // capture the mouse
    bool releaseCapture = false;
    bool startMinimizeTimer = false;
    bool sendClose = false;
    bool toggleMaximize = false;  // maximise, or restore a maximised window
    int trackMenu = 0;           // menu item to post WM_TRACK_MAIN_MENU for
    bool runDefault = true;      // the default handling runs afterwards
  };

  bool closeVisible = true;
  bool minimizeVisible = false;
  bool maximizeVisible = false;

  int Pressed() const { return m_nPressed; }
  int Hover() const { return m_nHover; }
  bool RepaintPending() const { return m_bRepaintPending; }

  Result MouseMove(int code);
  Result ButtonDown(int code, bool doubleClick);
  // Release at the dialog; code is the element under the release point.
  Result ButtonUp(int code);
  void CaptureChanged() { m_nPressed = 0; }
  // The caption hit test left the caption band.
  void Reset() { m_nPressed = m_nHover = 0; }
  // A frame paint has ended.
  void FramePainted() { m_bRepaintPending = false; }
  // Timer of the deferred minimise: true when it is time to minimise (and
  // the timer stops); false to try again.
  bool MinimizeDue() const { return !m_bRepaintPending; }

 private:
  int m_nPressed = 0;
  int m_nHover = 0;
  bool m_bRepaintPending = false;
};
