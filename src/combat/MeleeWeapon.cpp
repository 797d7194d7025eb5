#include "combat/MeleeWeapon.h"
