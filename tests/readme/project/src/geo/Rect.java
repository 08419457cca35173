package geo;

public class Rect extends Shape {
    private final double w, h;

    public Rect(double w, double h) {
        this.w = w;
        this.h = h;
        name = "rect";
    }

    @Override
    public double area() {
        if (w <= 0 || h <= 0) {
            return 0;
        }
        return w * h;
    }
}
