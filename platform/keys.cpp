/*
 * Translates Qt key codes into Windows virtual-key codes, either from a bare key code or from a
 * key event; a key without a counterpart gives 0.
 */
#include "platform/keys.h"

#include <QKeyEvent>

namespace platform {

unsigned VirtualKeyFromQt(int key) {
  // Virtual-key codes for letters and digits equal the upper-case character, so these ranges map
  // by offset: Qt::Key_C gives 'A' + 2, that is 'C'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned>('0' + (key - Qt::Key_0));
  // F1 to F24 run in order in both code sets, so Qt::Key_F3 gives VK_F1 + 2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

unsigned VirtualKey(const QKeyEvent& event) { return VirtualKeyFromQt(event.key()); }

}  // namespace platform
