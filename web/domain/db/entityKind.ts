// The kinds of rows in `entities`.

export type EntityKind = 'note' | 'task' | 'drawing';
