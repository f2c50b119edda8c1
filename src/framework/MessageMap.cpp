/*
 * Gives the root of every map chain an empty map and finds a message's entry, searching a class's
 * own map before its bases' maps.
 */
#include "MessageMap.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, WPARAM wParam)
{
    const UINT nCode = HIWORD(wParam);
    const UINT nID = LOWORD(wParam);
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nMessage; ++e) {
            if (e->nMessage != nMessage)
                continue;
            // WM_COMMAND also needs nCode to equal wParam's high word and the low-word id to lie
            // within nID..nLastID; the first match wins.
            if (nMessage != WM_COMMAND || (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID))
                return e;
        }
    }
    return nullptr;
}
