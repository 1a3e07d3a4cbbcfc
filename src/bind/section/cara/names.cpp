/*
 * Holds the one Names object, built on the first names() call.
 */
#include "section/cara/cara.hpp"

namespace brantel::cara {

Names& names() {
    static Names n;
    return n;
}

}  // namespace brantel::cara
