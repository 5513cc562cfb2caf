#pragma once

#include <array>

namespace content {

// The story's words, told across its five levels: Sam, the driver's cousin, arrives in the
// city, starts his first job, helps with a friend's broken-down car and plays his first night
// on stage; then the busiest evening of the year.

/// A caption shown over a cutscene, by the object that carries it.
struct StoryCaption {
    const char* object;
    const char* text;
};

inline constexpr std::array<StoryCaption, 5> kStoryCaptions{{
    {"text4", "Sam: \"Hi! I'm outside the station with two huge bags. Can you come?\""},
    {"TextgoHospital", "Sam: \"To the office, quick! The meeting starts at nine.\""},
    {"text1", "Mia: \"Oh no. Not today, not on this hill!\""},
    {"text2", "Mia: \"It won't start. I'll call Sam's cousin, the one with the cab.\""},
    {"text3", "Dispatch: \"Your spare cab, washed and full. Go and fetch Mia.\""},
}};

/// A dialogue panel: what it says and the button that carries the scene on.
struct StoryPanel {
    const char* object;
    const char* title;
    const char* body;
    const char* button;
};

inline constexpr std::array<StoryPanel, 4> kStoryPanels{{
    {"panel1", "A call",
     "Your phone rings. It's your cousin Sam: he has just arrived in the city to start a new "
     "life.",
     "Answer"},
    {"panel2", "Mia's car",
     "Sam's friend Mia has broken down on the hill road, and the tow truck has taken her car "
     "to the garage. She needs a lift there.",
     "On my way"},
    {"panel3", "Dispatch",
     "Your own cab is due a service. Dispatch has a spare one ready for you at the depot.",
     "Take it"},
    {"panel4", "Opening night",
     "Sam plays his first part on stage tonight. Get him to the theatre before the curtain "
     "goes up!",
     "Let's go"},
}};

}  // namespace content
