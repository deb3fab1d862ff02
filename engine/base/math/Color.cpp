/*
 * Holds the one shared white, returned by reference.
 */
#include "engine/base/math/Color.h"

const Color& Color::White()
{
    static const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    return white;
}
