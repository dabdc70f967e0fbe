#pragma once

namespace spn {

class GameObject;
class Transform;

// A copy of a live object and everything under it, made at run time: the copy is named
// "<name>(Clone)" (its children keep their names), carries copies of every registered
// component with its registered fields, and its references to objects and components inside
// the copied tree point at their copies (references to anything else stay as they are).
// Activation is held until every field is set, as in a scene load, so the copy wakes whole,
// active as the original is itself. Without a parent the copy is a root of the active scene
// at the original's world pose; under a parent it keeps the original's local pose.
// Components of unregistered types are left out, with a warning.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace spn
