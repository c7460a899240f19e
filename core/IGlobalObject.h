#pragma once
// A process-wide service that GlobalObjectManager can release.
class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};
