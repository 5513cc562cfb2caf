// Input that knows what the game drives with.
struct Input {
    int drivingSeats = 0;
};
