#pragma once

namespace kit {

// Something that draws frames while it has animations running.
class DisplayLinkClient {
public:
    // A frame at `time` on the animation clock. Answers whether the client
    // wants the next frame too.
    virtual bool displayLinkFrame(double time) = 0;
    // Whether nobody can see what the client draws now: it wants no frames
    // from the link's timer then (frames run by hand still reach it), and
    // it adds itself again once it is seen.
    virtual bool isUnseen() const { return false; }

protected:
    ~DisplayLinkClient() = default;
};

} // namespace kit
