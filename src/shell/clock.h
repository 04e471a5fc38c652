#pragma once
// The time as the commands read it (VB's Now and Date): an OLE date serial of the local time. The
// program uses the system clock; tests fix the time.

namespace shell {

class Clock {
public:
    virtual ~Clock() = default;
    // Now: days since 1899-12-30, the time of day as the fraction.
    virtual double now() const = 0;
    // Date: today, without the time.
    double today() const;
};

class SystemClock : public Clock {
public:
    double now() const override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(double serial) : serial_(serial) {}
    double now() const override { return serial_; }
    void set(double serial) { serial_ = serial; }

private:
    double serial_;
};

} // namespace shell
