export * from './constants';
export * from './region';
export * from './handles';
export * from './sizeLabel';
export * from './hitTest';
export * from './keys';
export * from './style';
