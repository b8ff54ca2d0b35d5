#ifndef ZOV_PICK_RECORD_H
#define ZOV_PICK_RECORD_H

#include <string>

#include <QMetaType>

#include <Inventor/SbVec2f.h>
#include <Inventor/SbVec3f.h>

class Scenelet;

// What one pick in the viewer delivered. Passed by value through the main window's
// picked() signal.
class ZovPickRecord
{
public:
    // The value of pickType when no element was picked (Scenelet::NO_PICK).
    static constexpr int NO_PICK_TYPE = 3;

    // A record that names nothing; needed to carry records through queued signals.
    ZovPickRecord()
        : object(nullptr), pickType(NO_PICK_TYPE), modifiers(0), faceIndex(-1), lineIndex(-1),
          vertexIndex(-1), point(0, 0, 0), objectPoint(0, 0, 0), rayNear(0, 0, 0), rayFar(0, 0, 0),
          normalizedPosition(0, 0), hit(false)
    {
    }

    // A pick that hit: point and objectPoint are valid.
    ZovPickRecord(Scenelet* object, int pickType, const std::string& pickStyle, int modifiers,
                  int faceIndex, int lineIndex, int vertexIndex, const SbVec3f& point,
                  const SbVec3f& objectPoint, const SbVec3f& rayNear, const SbVec3f& rayFar,
                  const SbVec2f& normalizedPosition)
        : object(object), pickType(pickType), pickStyle(pickStyle), modifiers(modifiers),
          faceIndex(faceIndex), lineIndex(lineIndex), vertexIndex(vertexIndex), point(point),
          objectPoint(objectPoint), rayNear(rayNear), rayFar(rayFar),
          normalizedPosition(normalizedPosition), hit(true)
    {
    }

    // A pick that hit nothing: only the ray and the mouse position are meaningful.
    ZovPickRecord(Scenelet* object, int pickType, const std::string& pickStyle, int modifiers,
                  int faceIndex, int lineIndex, int vertexIndex, const SbVec3f& rayNear,
                  const SbVec3f& rayFar, const SbVec2f& normalizedPosition)
        : object(object), pickType(pickType), pickStyle(pickStyle), modifiers(modifiers),
          faceIndex(faceIndex), lineIndex(lineIndex), vertexIndex(vertexIndex), point(0, 0, 0),
          objectPoint(0, 0, 0), rayNear(rayNear), rayFar(rayFar),
          normalizedPosition(normalizedPosition), hit(false)
    {
    }

    Scenelet* object;           // managed object hit, null when none
    int pickType;               // POINT_PICK 0, LINE_PICK 1, FACE_PICK 2, NO_PICK 3
    std::string pickStyle;      // current pick style at the pick, "" when nothing was hit
    int modifiers;              // Qt::KeyboardModifiers of the mouse event
    int faceIndex;              // -1 unless a face was picked
    int lineIndex;              // -1 unless a line was picked
    int vertexIndex;            // -1 unless a vertex was picked
    SbVec3f point;              // world space, valid when hit
    SbVec3f objectPoint;        // object space of the picked path's tail, valid when hit
    SbVec3f rayNear;
    SbVec3f rayFar;
    SbVec2f normalizedPosition; // on the centred square of the viewer
    bool hit;
};

Q_DECLARE_METATYPE(ZovPickRecord)

#endif
