// The drawings gallery's pure rules: the justified rows and their pitches, the scroll anchor, and
// the zoom steps with their keys and wheel.

export * from './layout';
export * from './zoom';
export * from './view';
