#pragma once

namespace kit {

// Something that draws frames while it has animations running.
class DisplayLinkClient {
public:
    // A frame at `time` on the animation clock. Answers whether the client
    // wants the next frame too.
    virtual bool displayLinkFrame(double time) = 0;

protected:
    ~DisplayLinkClient() = default;
};

} // namespace kit
