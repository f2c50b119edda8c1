// Static message maps. Each class that handles messages declares its map
// with DECLARE_MESSAGE_MAP and defines it between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; a map chains to its base class's map. Every entry holds a
// small thunk that unpacks the message and calls the handler with its own
// signature, so a handler of the wrong signature does not compile.
#pragma once

#include "WinTypes.h"

class CCmdTarget;

using AFX_THUNK = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

// One row of a map: the message, the notification code and id range for WM_COMMAND, and the thunk
// that calls the handler. The row whose nMessage is 0 ends the array, so lookup needs no count.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // 0 ends the map
    // ON_COMMAND stores 0 here, so it matches only commands whose wParam high word is 0.
    UINT nCode;     // notification code, for WM_COMMAND
    UINT nID;       // first control or command id, for WM_COMMAND
    // Inclusive upper end of the id range; ON_COMMAND and ON_BN_CLICKED set it equal to nID, so
    // they match a single id.
    UINT nLastID;
    // Called with the target as CCmdTarget*; the thunk casts it back to the class whose map holds
    // the entry.
    AFX_THUNK pfn;
};

// A class's entries plus a function that returns the base class's map, null at the root. Each map
// is a function-local static built on first call, so no map depends on the static initialization
// order of other files.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The entry for a message, searching the map and then its bases; null if none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, WPARAM wParam);

// Root of the map hierarchy: GetMessageMap is virtual, so lookup starts from the object's dynamic
// class, while the static GetThisMessageMap lets a derived map name its base's map without an
// object.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
};

// Goes inside the body of a CCmdTarget descendant; it leaves access at protected, so members
// declared after it need their own access label.
#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens both map functions and the entries array; ThisClass lets entry thunks cast to the class
// and TheBaseClass names the map to chain to. END_MESSAGE_MAP must follow, as the braces span both
// macros.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }       \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                         \
    {                                                                                       \
        using ThisClass [[maybe_unused]] = theClass;                                        \
        using TheBaseClass = baseClass;                                                     \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Appends the zero terminator and links to the base class's map; the map is built once and lives
// for the program.
#define END_MESSAGE_MAP()                                                                   \
            {0, 0, 0, 0, nullptr}};                                                         \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};          \
        return &map;                                                                        \
    }

// Only usable inside an entry thunk, where t and ThisClass are in scope; the thunk is called with
// the object whose map, or a derived class's map, holds the entry.
#define AFX_SELF static_cast<ThisClass*>(t)
// A captureless lambda converts to the AFX_THUNK pointer, so each entry is a constant row; the
// void casts silence warnings for bodies that ignore a parameter. The body must end in a return,
// and the trailing comma lets entries follow one another.
#define AFX_ENTRY(msg, code, id, lastId, body) \
    {msg, code, id, lastId, [](CCmdTarget* t, WPARAM wParam, LPARAM lParam) -> LRESULT { (void)t; (void)wParam; (void)lParam; body }},

// The handler takes wParam and lParam raw, and what it returns becomes the message's result.
#define ON_MESSAGE(message, memberFxn) AFX_ENTRY(message, 0, 0, 0, return AFX_SELF->memberFxn(wParam, lParam);)
#define ON_COMMAND(id, memberFxn) AFX_ENTRY(WM_COMMAND, 0, id, id, AFX_SELF->memberFxn(); return 0;)
// Matches only the BN_CLICKED notification from control id.
#define ON_BN_CLICKED(id, memberFxn) AFX_ENTRY(WM_COMMAND, BN_CLICKED, id, id, AFX_SELF->memberFxn(); return 0;)
// Entries whose handler has no result return 0 to the system.
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, 0, 0, 0, AFX_SELF->OnPaint(); return 0;)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, 0, 0, 0, AFX_SELF->OnDestroy(); return 0;)
#define ON_WM_SYSCOMMAND() \
    AFX_ENTRY(WM_SYSCOMMAND, 0, 0, 0, AFX_SELF->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
#define ON_WM_QUERYDRAGICON() \
    AFX_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, return reinterpret_cast<LRESULT>(AFX_SELF->OnQueryDragIcon());)
// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so a low word of 0xFFFF gives x = -1 rather than
// 65535.
#define ON_WM_LBUTTONDOWN()                                                                   \
    AFX_ENTRY(WM_LBUTTONDOWN, 0, 0, 0,                                                         \
              AFX_SELF->OnLButtonDown(static_cast<UINT>(wParam),                               \
                                      CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));     \
              return 0;)
#define ON_WM_LBUTTONDBLCLK()                                                                 \
    AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0,                                                       \
              AFX_SELF->OnLButtonDblClk(static_cast<UINT>(wParam),                             \
                                        CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));   \
              return 0;)
// The handler gets the virtual key, then the repeat count from lParam's low word and the flags
// from its high word.
#define ON_WM_KEYDOWN()                                                                        \
    AFX_ENTRY(WM_KEYDOWN, 0, 0, 0,                                                             \
              AFX_SELF->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));  \
              return 0;)
#define ON_WM_CHAR()                                                                           \
    AFX_ENTRY(WM_CHAR, 0, 0, 0,                                                                \
              AFX_SELF->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));     \
              return 0;)
// Returns TRUE, telling the system the handler may have changed the rectangle.
#define ON_WM_SIZING() \
    AFX_ENTRY(WM_SIZING, 0, 0, 0, AFX_SELF->OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); return TRUE;)
#define ON_WM_ENTERSIZEMOVE() AFX_ENTRY(WM_ENTERSIZEMOVE, 0, 0, 0, AFX_SELF->OnEnterSizeMove(); return 0;)
#define ON_WM_EXITSIZEMOVE() AFX_ENTRY(WM_EXITSIZEMOVE, 0, 0, 0, AFX_SELF->OnExitSizeMove(); return 0;)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, 0, 0, 0, AFX_SELF->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, return AFX_SELF->OnGetDlgCode();)
#define ON_WM_GETMINMAXINFO() \
    AFX_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, AFX_SELF->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
#define ON_WM_SIZE()                                                                           \
    AFX_ENTRY(WM_SIZE, 0, 0, 0,                                                                \
              AFX_SELF->OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),  \
                               static_cast<short>(HIWORD(lParam)));                            \
              return 0;)
// The cast through short keeps negative positions: a low word of 0xFFF6 gives x = -10.
#define ON_WM_MOVE()                                                                           \
    AFX_ENTRY(WM_MOVE, 0, 0, 0,                                                                \
              AFX_SELF->OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); \
              return 0;)
// LOWORD(wParam) is the activation state, HIWORD(wParam) the minimized flag, and lParam the other
// window.
#define ON_WM_ACTIVATE()                                                                       \
    AFX_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                            \
              AFX_SELF->OnActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam)); \
              return 0;)
// The handler's return value, such as MA_ACTIVATE, goes back to the system as the result.
#define ON_WM_MOUSEACTIVATE()                                                                  \
    AFX_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0,                                                       \
              return AFX_SELF->OnMouseActivate(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_SETTINGCHANGE()                                                                  \
    AFX_ENTRY(WM_SETTINGCHANGE, 0, 0, 0,                                                       \
              AFX_SELF->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam)); return 0;)
#define ON_WM_DISPLAYCHANGE() AFX_ENTRY(WM_DISPLAYCHANGE, 0, 0, 0, AFX_SELF->OnDisplayChange(); return 0;)
// Both the key state and the signed wheel delta come from wParam; the handler's result is
// returned.
#define ON_WM_MOUSEWHEEL()                                                                     \
    AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                          \
              return AFX_SELF->OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), \
                                            CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));)
// wParam is the hot key's id.
#define ON_WM_HOTKEY() AFX_ENTRY(WM_HOTKEY, 0, 0, 0, AFX_SELF->OnHotKey(static_cast<int>(wParam)); return 0;)
