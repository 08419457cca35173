package geo;

/** A shape with an area. */
public abstract class Shape {
    protected String name;

    public abstract double area();

    public String describe() {
        return name + ": " + area();
    }
}
