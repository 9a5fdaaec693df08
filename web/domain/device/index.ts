export { DEVICE_ID_KEY, getDeviceId, randomDeviceId } from './deviceId';
