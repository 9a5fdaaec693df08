export * from './release';
export * from './draftWriteQueue';
export * from './openStep';
export * from './draftSession';
export * from './saveRunner';
export * from './saveAttempt';
