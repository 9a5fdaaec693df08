export * from './types';
export * from './json';
export * from './geometry';
export * from './palette';
