export * from './drawingIds';
export * from './layout';
export * from './backdropFiles';
export * from './timestamp';
