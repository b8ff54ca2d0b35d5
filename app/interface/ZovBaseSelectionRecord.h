#ifndef ZOV_BASE_SELECTION_RECORD_H
#define ZOV_BASE_SELECTION_RECORD_H

// A per-object selection kept by the main window.
class ZovBaseSelectionRecord
{
public:
    virtual ~ZovBaseSelectionRecord() {}
    virtual void clear() = 0;
};

#endif
