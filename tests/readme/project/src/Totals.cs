using System.Collections.Generic;

namespace Tools
{
    public class Totals
    {
        private readonly List<int> values = new List<int>();

        public void Add(int v)
        {
            values.Add(v);
        }

        public int Sum()
        {
            int s = 0;
            foreach (var v in values)
            {
                s += v > 0 ? v : 0;
            }
            return s;
        }
    }
}
