export * from './zoom';
export * from './customZoom';
export * from './wheel';
export * from './strip';
export * from './tooShort';
export * from './style';
