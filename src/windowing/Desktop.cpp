#include "Desktop.h"

RECT VisibleBounds(const RECT& window, const RECT* extended)
{
    return extended && extended->right > extended->left && extended->bottom > extended->top ? *extended : window;
}
