export * from './records';
export * from './repository';
export * from './backdrop';
export * from './query';
export * from './properties';
export * from './exportFiles';
