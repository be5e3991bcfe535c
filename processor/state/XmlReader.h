#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace murmel
{

/** Reads an XML document as the framework's parser reads it, in time that grows
    with the text. The framework's parser appends an attribute value piece by
    piece, copying the whole value at each entity, so a saved state whose zone
    list holds a hundred thousand escaped quotes took half an hour to read.

    The result is the framework's for the same text, with two exceptions that only
    damaged or hostile files meet: a document type is refused (null), and of an
    attribute named twice in one element only the first is kept (the one every
    lookup finds). Returns null where the framework's parser returns null. */
std::unique_ptr<juce::XmlElement> readXml (const juce::String& text);

} // namespace murmel
