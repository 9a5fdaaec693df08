// The workspace model: tabs, panel groups, preview tabs, history, and the zone layout arithmetic.

export * from './types';
