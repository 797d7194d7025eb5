#include "throwables/Ontriggerenter.h"
