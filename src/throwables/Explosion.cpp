/*
 * Fixed damage through the shared Blast; Struck stays the empty default.
 */
#include "throwables/Explosion.h"

namespace skyline {

void Explosion::Exlode() {
    Blast(kDamage);
}

}  // namespace skyline
