#ifndef ZOV_NAMES_H
#define ZOV_NAMES_H

// Pick-style and console stream names that the program, the plug-ins and the render
// objects compare and display. Every library compiles its own copy in (const at
// namespace scope has internal linkage), so none exports them.

#include <string>

const std::string PICK_STYLE_OBJECT = "Object";
const std::string PICK_STYLE_EDIT = "Edit";
const std::string PICK_STYLE_RAY = "Ray Pick";
const std::string PICK_STYLE_DRAG = "Drag";
/// Also the name of the selection that multi-vertex drags move.
const std::string PICK_STYLE_VERTEX = "Vertex";
const std::string PICK_STYLE_EDGE = "Edge";
const std::string PICK_STYLE_FACE = "Face";
const std::string PICK_STYLE_LINE = "Line";
const std::string PICK_STYLE_PATCH = "Patch";
const std::string LOG_STREAM_NAME = "zovLogStream";
const std::string OUT_STREAM_NAME = "zovOutStream";
const std::string ERR_STREAM_NAME = "zovErrStream";

#endif
