export * from './names';
export * from './versions';
export * from './degradedCache';
export * from './renderDrawingThumbnail';
export * from './queue';
export * from './startupCleanup';
export * from './cardThumbnail';
