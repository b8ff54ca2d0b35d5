#ifndef ZOV_TESTS_SCENELET_WARNINGS_H
#define ZOV_TESTS_SCENELET_WARNINGS_H

// What the render-object base writes to std::cerr when a shape is built twice or updated
// before it was built; every node type passes these through unchanged.

inline const char* const rebuildWarning =
    "Presumably you want to force the Inventor objects to be updated. "
    "This methode is not intended for this purpose.\n"
    "Invoking updateSoShape() instead.\n";

inline const char* const unbuiltWarning =
    "It appears if this object has not been initialized yet\n"
    "Shape cannot be updated\n";

#endif
