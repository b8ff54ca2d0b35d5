#ifndef ZOV_CALLBACKS_H
#define ZOV_CALLBACKS_H

#include <string>
#include <vector>

class Scenelet;
class SoEvent;

// An open handler: reads fileName into a new render object (the caller owns it) or
// returns null and may explain why in errorMessage. userData is the pointer registered
// with the handler's name filter.
typedef Scenelet* (*OpenCallback)(const char* fileName, void* userData, std::string& errorMessage);

// The program-wide scene hook: receives every Coin event that reaches the scene,
// together with the user data stored when the hook was installed.
typedef void (*SceneEventCallback)(const SoEvent* event, std::vector<void*>* userData);

#endif
