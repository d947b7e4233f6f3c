/*
 * Asks JUCE for the folder again at each call and keeps nothing; library() and
 * applicationSupport() return the same application data folder, so names used under one can
 * collide with the other.
 */
#include "oska/folders/UserFolders.h"

namespace oska::folders
{
juce::File music()              { return juce::File::getSpecialLocation (juce::File::userMusicDirectory); }
juce::File movies()             { return juce::File::getSpecialLocation (juce::File::userMoviesDirectory); }
juce::File pictures()           { return juce::File::getSpecialLocation (juce::File::userPicturesDirectory); }
juce::File library()            { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }
juce::File applicationSupport() { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }
}
