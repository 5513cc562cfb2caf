// A renderer that poses a door itself.
float doorAngle(const Animator& animator) {
    return animator.getBool("DoorOpen") ? 70.0f : 0.0f;
}
