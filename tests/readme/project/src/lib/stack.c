/*
 * Implements a fixed-capacity integer stack whose top is both the element count and the next free
 * index.
 */
#include "stack.h"

void stack_init(struct stack *s)
{
    s->top = 0;
}

/* Returns 0 when the stack is full. */
int stack_push(struct stack *s, int v)
{
    if (s->top >= STACK_MAX)
        return 0;
    s->items[s->top++] = v;
    return 1;
}

int stack_pop(struct stack *s, int *v)
{
    if (s->top == 0 || v == 0)
        return 0;
    *v = s->items[--s->top];
    return 1;
}
