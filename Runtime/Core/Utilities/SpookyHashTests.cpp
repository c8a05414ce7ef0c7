/*
 * Compares both hash forms with stored reference values, then checks where Hash128 changes form
 * and that it reads just the given range at different alignments. The messages are generated
 * rather than stored: one helper makes a counting buffer for the published values, the other a
 * scattered pattern for the remaining tests. The two hash words are seeds on entry and results on
 * return, so they must be set again before each call. The expected numbers must not be regenerated
 * from the code under test, or they would prove nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Utilities/SpookyHash.h"

namespace
{
// The published V2 test values: the low 32 bits of the first half of Hash128 with a zero
// seed pair over the first i bytes of a buffer whose byte k is k + 128.
const uint32_t kPublishedPrefixHashes[512] = {
    0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e, 0x53fe88a1, 0xf9f1a233, 0xee193982,
    0x54f86f29, 0xc8772d36, 0x9ed60886, 0x5f23d1da, 0x1ed9f474, 0xf2ef0c89, 0x83ec01f9, 0xf274736c, 0x7e9ac0df,
    0xc7aed250, 0xb1015811, 0xe23470f5, 0x48ac20c4, 0xe2ab3cd5, 0x608f8363, 0xd0639e68, 0xc4e8e7ab, 0x863c7c5b,
    0x4ea63579, 0x99ae8622, 0x170c658b, 0x149ba493, 0x027bca7c, 0xe5cfc8b6, 0xce01d9d7, 0x11103330, 0x5d1f5ed4,
    0xca720ecb, 0xef408aec, 0x733b90ec, 0x855737a6, 0x9856c65f, 0x647411f7, 0x50777c74, 0xf0f1a8b7, 0x9d7e55a5,
    0xc68dd371, 0xfc1af2cc, 0x75728d0a, 0x390e5fdc, 0xf389b84c, 0xfb0ccf23, 0xc95bad0e, 0x5b1cb85a, 0x6bdae14f,
    0x6deb4626, 0x93047034, 0x6f3266c6, 0xf529c3bd, 0x396322e7, 0x3777d042, 0x1cd6a5a2, 0x197b402e, 0xc28d0d2b,
    0x09c1afb4, 0x069c8bb7, 0x6f9d4e1e, 0xd2621b5c, 0xea68108d, 0x8660cb8f, 0xd61e6de6, 0x7fba15c7, 0xaacfaa97,
    0xdb381902, 0x4ea22649, 0x5d414a1e, 0xc3fc5984, 0xa0fc9e10, 0x347dc51c, 0x37545fb6, 0x8c84b26b, 0xf57efa5d,
    0x56afaf16, 0xb6e1eb94, 0x9218536a, 0xe3cc4967, 0xd3275ef4, 0xea63536e, 0x6086e499, 0xaccadce7, 0xb0290d82,
    0x4ebfd0d6, 0x46ccc185, 0x2eeb10d3, 0x474e3c8c, 0x23c84aee, 0x3abae1cb, 0x1499b81a, 0xa2993951, 0xeed176ad,
    0xdfcfe84c, 0xde4a961f, 0x4af13fe6, 0xe0069c42, 0xc14de8f5, 0x6e02ce8f, 0x90d19f7f, 0xbca4a484, 0xd4efdd63,
    0x780fd504, 0xe80310e3, 0x03abbc12, 0x90023849, 0xd6f6fb84, 0xd6b354c5, 0x5b8575f0, 0x758f14e4, 0x450de862,
    0x90704afb, 0x47209a33, 0xf226b726, 0xf858dab8, 0x7c0d6de9, 0xb05ce777, 0xee5ff2d4, 0x7acb6d5c, 0x2d663f85,
    0x41c72a91, 0x82356bf2, 0x94e948ec, 0xd358d448, 0xeca7814d, 0x78cd7950, 0xd6097277, 0x97782a5d, 0xf43fc6f4,
    0x105f0a38, 0x9e170082, 0x4bfe566b, 0x4371d25f, 0xef25a364, 0x698eb672, 0x74f850e4, 0x4678ff99, 0x4a290dc6,
    0x3918f07c, 0x32c7d9cd, 0x9f28e0af, 0x0d3c5a86, 0x7bfc8a45, 0xddf0c7e1, 0xdeacb86b, 0x970b3c5c, 0x5e29e199,
    0xea28346d, 0x6b59e71b, 0xf8a8a46a, 0x862f6ce4, 0x3ccb740b, 0x08761e9e, 0xbfa01e5f, 0xf17cfa14, 0x2dbf99fb,
    0x7a0be420, 0x06137517, 0xe020b266, 0xd25bfc61, 0xff10ed00, 0x42e6be8b, 0x029ef587, 0x683b26e0, 0xb08afc70,
    0x7c1fd59e, 0xbaae9a70, 0x98c8c801, 0xb6e35a26, 0x57083971, 0x90a6a680, 0x1b44169e, 0x1dce237c, 0x518e0a59,
    0xccb11358, 0x7b8175fb, 0xb8fe701a, 0x10d259bb, 0xe806ce10, 0x9212be79, 0x4604ae7b, 0x7fa22a84, 0xe715b13a,
    0x0394c3b2, 0x11efbbae, 0xe13d9e19, 0x77e012bd, 0x2d05114c, 0xaecf2ddd, 0xb2a2b4aa, 0xb9429546, 0x55dce815,
    0xc89138f8, 0x46dcae20, 0x1f6f7162, 0x0c557ebc, 0x5b996932, 0xafbbe7e2, 0xd2bd5f62, 0xff475b9f, 0x9cec7108,
    0xeaddcffb, 0x5d751aef, 0xf68f7bdf, 0xf3f4e246, 0x00983fcd, 0x00bc82bb, 0xbf5fd3e7, 0xe80c7e2c, 0x187d8b1f,
    0xefafb9a7, 0x8f27a148, 0x5c9606a9, 0xf2d2be3e, 0xe992d13a, 0xe4bcd152, 0xce40b436, 0x63d6a1fc, 0xdc1455c4,
    0x64641e39, 0xd83010c9, 0x2d535ae0, 0x5b748f3e, 0xf9a9146b, 0x80f10294, 0x2859acd4, 0x5fc846da, 0x56d190e9,
    0x82167225, 0x98e4daba, 0xbf7865f3, 0x00da7ae4, 0x9b7cd126, 0x644172f8, 0xde40c78f, 0xe8803efc, 0xdd331a2b,
    0x48485c3c, 0x4ed01ddc, 0x9c0b2d9e, 0xb1c6e9d7, 0xd797d43c, 0x274101ff, 0x3bf7e127, 0x91ebbc56, 0x7ffeb321,
    0x4d42096f, 0xd6e9456a, 0x0bade318, 0x2f40ee0b, 0x38cebf03, 0x0cbc2e72, 0xbf03e704, 0x7b3e7a9a, 0x8e985acd,
    0x90917617, 0x413895f8, 0xf11dde04, 0xc66f8244, 0xe5648174, 0x6c420271, 0x2469d463, 0x2540b033, 0xdc788e7b,
    0xe4140ded, 0x0990630a, 0xa54abed4, 0x6e124829, 0xd940155a, 0x1c8836f6, 0x38fda06c, 0x5207ab69, 0xf8be9342,
    0x774882a8, 0x56fc0d7e, 0x53a99d6e, 0x8241f634, 0x9490954d, 0x447130aa, 0x8cc4a81f, 0x0868ec83, 0xc22c642d,
    0x47880140, 0xfbff3bec, 0x0f531f41, 0xf845a667, 0x08c15fb7, 0x1996cd81, 0x86579103, 0xe21dd863, 0x513d7f97,
    0x3984a1f1, 0xdfcdc5f4, 0x97766a5e, 0x37e2b1da, 0x41441f3f, 0xabd9ddba, 0x23b755a9, 0xda937945, 0x103e650e,
    0x3eef7c8f, 0x2760ff8d, 0x2493a4cd, 0x1d671225, 0x3bf4bd4c, 0xed6e1728, 0xc70e9e30, 0x4e05e529, 0x928d5aa6,
    0x164d0220, 0xb5184306, 0x4bd7efb3, 0x63830f11, 0xf3a1526c, 0xf1545450, 0xd41d5df5, 0x25a5060d, 0x77b368da,
    0x4fe33c7e, 0xeae09021, 0xfdb053c4, 0x2930f18d, 0xd37109ff, 0x8511a781, 0xc7e7cdd7, 0x6aeabc45, 0xebbeaeaa,
    0x9a0c4f11, 0xda252cbb, 0x5b248f41, 0x5223b5eb, 0xe32ab782, 0x8e6a1c97, 0x11d3f454, 0x3e05bd16, 0x0059001d,
    0xce13ac97, 0xf83b2b4c, 0x71db5c9a, 0xdc8655a6, 0x9e98597b, 0x3fcae0a2, 0x75e63ccd, 0x076c72df, 0x4754c6ad,
    0x26b5627b, 0xd818c697, 0x998d5f3d, 0xe94fc7b2, 0x1f49ad1a, 0xca7ff4ea, 0x9fe72c05, 0xfbd0cbbf, 0xb0388ceb,
    0xb76031e3, 0xd0f53973, 0xfb17907c, 0xa4c4c10f, 0x9f2d8af9, 0xca0e56b0, 0xb0d9b689, 0xfcbf37a3, 0xfede8f7d,
    0xf836511c, 0x744003fc, 0x89eba576, 0xcfdcf6a6, 0xc2007f52, 0xaaaf683f, 0x62d2f9ca, 0xc996f77f, 0x77a7b5b3,
    0x8ba7d0a4, 0xef6a0819, 0xa0d903c0, 0x01b27431, 0x58fffd4c, 0x4827f45c, 0x44eb5634, 0xae70edfc, 0x591c740b,
    0x478bf338, 0x2f3b513b, 0x67bf518e, 0x6fef4a0c, 0x1e0b6917, 0x5ac0edc5, 0x2e328498, 0x077de7d5, 0x5726020b,
    0x2aeda888, 0x45b637ca, 0xcf60858d, 0x3dc91ae2, 0x3e6d5294, 0xe6900d39, 0x0f634c71, 0x827a5fa4, 0xc713994b,
    0x1c363494, 0x3d43b615, 0xe5fe7d15, 0xf6ada4f2, 0x472099d5, 0x04360d39, 0x7f2a71d0, 0x88a4f5ff, 0x2c28fac5,
    0x4cd64801, 0xfd78dd33, 0xc9bdd233, 0x21e266cc, 0x9bbf419d, 0xcbf7d81d, 0x80f15f96, 0x04242657, 0x53fb0f66,
    0xded11e46, 0xf2fdba97, 0x8d45c9f1, 0x4eeae802, 0x17003659, 0xb9db81a7, 0xe734b1b2, 0x9503c54e, 0xb7c77c3e,
    0x271dd0ab, 0xd8b906b5, 0x0d540ec6, 0xf03b86e0, 0x0fdb7d18, 0x95e261af, 0xad9ec04e, 0x381f4a64, 0xfec798d7,
    0x09ea20be, 0x0ef4ca57, 0x1e6195bb, 0xfd0da78b, 0xcea1653b, 0x157d9777, 0xf04af50f, 0xad7baa23, 0xd181714a,
    0x9bbdab78, 0x6c7d1577, 0x645eb1e7, 0xa0648264, 0x35839ca6, 0x2287ef45, 0x32a64ca3, 0x26111f6f, 0x64814946,
    0xb0cddaf1, 0x4351c59e, 0x1b30471c, 0xb970788a, 0x30e9f597, 0xd7e58df1, 0xc6d2b953, 0xf5f37cf4, 0x3d7c419e,
    0xf91ecb2d, 0x9c87fd5d, 0xb22384ce, 0x8c7ac51c, 0x62c96801, 0x57e54091, 0x964536fe, 0x13d3b189, 0x4afd1580,
    0xeba62239, 0xb82ea667, 0xae18d43a, 0xbef04402, 0x1942534f, 0xc54bf260, 0x3c8267f5, 0xa1020ddd, 0x112fcc8a,
    0xde596266, 0xe91d0856, 0xf300c914, 0xed84478e, 0x5b65009e, 0x4764da16, 0xaf8e07a2, 0x4088dc2c, 0x9a0cad41,
    0x2c3f179b, 0xa67b83f7, 0xf27eab09, 0xdbe10e28, 0xf04c911f, 0xd1169f87, 0x8e1e4976, 0x17f57744, 0xe4f5a33f,
    0x27c2e04b, 0x0b7523bd, 0x07305776, 0xc6be7503, 0x918fa7c9, 0xaf2e2cd9, 0x82046f8e, 0xcc1c8250,
};

// Builds the 512-byte counting buffer that the table belongs to. The cast wraps at 256: byte 0 is
// 128, byte 127 is 255, byte 128 is 0 and byte 511 is 127.
std::vector<uint8_t> PublishedMessage()
{
    std::vector<uint8_t> message(512);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<uint8_t>(i + 128);
    return message;
}

// Running through every length from 0 to 511 reaches each tail case of the short form. The long
// lengths, from 192 up, meet every partial-block size from 0 to 95 at least three times.
TEST(SpookyHash, Hash128MatchesThePublishedPrefixValues)
{
    const std::vector<uint8_t> message = PublishedMessage();
    for (size_t length = 0; length < 512; ++length)
    {
        // Declared inside the loop so that each length starts from zero seeds; carrying the pair
        // over would chain the hashes and miss the table from the second length on.
        uint64_t hash1 = 0;
        uint64_t hash2 = 0;
        SpookyHash::Hash128(message.data(), length, &hash1, &hash2);
        // The table holds 32 bits for each length, so the upper half of hash1 and the whole of
        // hash2 go unchecked here. The test with seeds below compares all 128 bits.
        EXPECT_EQ(static_cast<uint32_t>(hash1), kPublishedPrefixHashes[length]) << "length " << length;
    }

    // The table is indexed by length and ends at 511, so the whole 512-byte buffer needs a check
    // of its own. It makes five full blocks and a remainder of 32.
    uint64_t hash1 = 0;
    uint64_t hash2 = 0;
    SpookyHash::Hash128(message.data(), message.size(), &hash1, &hash2);
    EXPECT_EQ(static_cast<uint32_t>(hash1), 0xdf8499aeu);
}

// Byte i of the messages below.
uint8_t PatternByte(size_t i)
{
    // Multiplying by a large odd number and keeping the top byte of the low 32 bits makes
    // neighbouring bytes differ widely: bytes 0, 1 and 2 are 0, 0x9E and 0x3C. Unlike the counting
    // buffer, this doesn't simply step by one, so words read from the wrong place are more likely
    // to show. The stored values below depend on this formula, so changing it means new
    // references.
    return static_cast<uint8_t>(static_cast<uint32_t>(i * 2654435761u) >> 24);
}

// Full 128-bit values of the reference implementation with non-zero seeds, across the
// 16-, 32-, 96- and 192-byte boundaries; Short is run on every length, so it is checked
// on the long inputs too.
TEST(SpookyHash, BothFormsMatchReferenceValuesWithSeeds)
{
    // One row feeds two checks from the same message and seeds, so the expected pairs for Hash128
    // and Short stand side by side.
    struct Case
    {
        size_t length;
        uint64_t seed1, seed2;
        uint64_t hash1, hash2;           // Hash128
        uint64_t shortHash1, shortHash2; // Short
    };
    // Up to length 191 both pairs in a row are equal, because Hash128 hands the work to Short;
    // from 192 on they differ. Lengths 287, 288 and 289 leave partial blocks of 95, 0 and 1 bytes
    // in the long form. Length 65537 shows that Short keeps only the low byte of the length: it
    // enters as 1.
    const Case cases[] = {
        {0, 0x0000000000000000ull, 0x0000000000000000ull, 0x232706fc6bf50919ull, 0x8b72ee65b4e851c7ull,
         0x232706fc6bf50919ull, 0x8b72ee65b4e851c7ull},
        {1, 0x0000000000000001ull, 0x0000000000000002ull, 0x90867f8a1c3deceeull, 0xfefc13f874a0bd16ull,
         0x90867f8a1c3deceeull, 0xfefc13f874a0bd16ull},
        {7, 0x0123456789abcdefull, 0xfedcba9876543210ull, 0x8a71b376c0b431b6ull, 0x4618eeb86ea4ec1bull,
         0x8a71b376c0b431b6ull, 0x4618eeb86ea4ec1bull},
        {8, 0xdeadbeefdeadbeefull, 0x0000000000000000ull, 0xe8ed7faeea265c9eull, 0x694e8fd818b4703cull,
         0xe8ed7faeea265c9eull, 0x694e8fd818b4703cull},
        {12, 0x0000000000000000ull, 0x0000000000000000ull, 0xdee9deb712c29cf4ull, 0x302c2fa61aae3784ull,
         0xdee9deb712c29cf4ull, 0x302c2fa61aae3784ull},
        {15, 0x0000000000000001ull, 0x0000000000000002ull, 0x95723a790cd209a5ull, 0x2a0badd118a65348ull,
         0x95723a790cd209a5ull, 0x2a0badd118a65348ull},
        {16, 0x0123456789abcdefull, 0xfedcba9876543210ull, 0xf7f8882cdc757678ull, 0x7a4d600bc2230334ull,
         0xf7f8882cdc757678ull, 0x7a4d600bc2230334ull},
        {17, 0xdeadbeefdeadbeefull, 0x0000000000000000ull, 0xe89aa6d96c01aaa4ull, 0x99e3f814754ba19aull,
         0xe89aa6d96c01aaa4ull, 0x99e3f814754ba19aull},
        {31, 0x0000000000000000ull, 0x0000000000000000ull, 0x6232b0fec2e2f9b5ull, 0xa620dfa4d19067e2ull,
         0x6232b0fec2e2f9b5ull, 0xa620dfa4d19067e2ull},
        {32, 0x0000000000000001ull, 0x0000000000000002ull, 0x38e7dbf7894a9d99ull, 0xdbf05e79f8a193ffull,
         0x38e7dbf7894a9d99ull, 0xdbf05e79f8a193ffull},
        {33, 0x0123456789abcdefull, 0xfedcba9876543210ull, 0x66d908194aeb79c9ull, 0xf99d87a4622a81dcull,
         0x66d908194aeb79c9ull, 0xf99d87a4622a81dcull},
        {95, 0xdeadbeefdeadbeefull, 0x0000000000000000ull, 0x927365ea68dc126cull, 0x662f99a3c8e10ca4ull,
         0x927365ea68dc126cull, 0x662f99a3c8e10ca4ull},
        {96, 0x0000000000000000ull, 0x0000000000000000ull, 0xad0dea8a2c6ad0b4ull, 0xad1aa161e3967b45ull,
         0xad0dea8a2c6ad0b4ull, 0xad1aa161e3967b45ull},
        {97, 0x0000000000000001ull, 0x0000000000000002ull, 0x0bc51284dc16a1ccull, 0xfb6f856ba9dc131dull,
         0x0bc51284dc16a1ccull, 0xfb6f856ba9dc131dull},
        {191, 0x0123456789abcdefull, 0xfedcba9876543210ull, 0x662e1e9dc847b539ull, 0x7484f22ec7142445ull,
         0x662e1e9dc847b539ull, 0x7484f22ec7142445ull},
        {192, 0xdeadbeefdeadbeefull, 0x0000000000000000ull, 0x1ee293f829a7fc63ull, 0x22191de0ea3ebb70ull,
         0x30bec6417616eb91ull, 0x069bd150fcbb3493ull},
        {193, 0x0000000000000000ull, 0x0000000000000000ull, 0xbe97905f7d59010eull, 0x314e101b4bbb23c8ull,
         0x76f682146f9e9b57ull, 0x34c19c319a6c19baull},
        {287, 0x0000000000000001ull, 0x0000000000000002ull, 0x151777d7fb9eef90ull, 0x0e57bc15584bcf27ull,
         0x434f5537a5256ad0ull, 0xd8309e344bc588afull},
        {288, 0x0123456789abcdefull, 0xfedcba9876543210ull, 0x3047de19ab1dc9b7ull, 0x1fb1fee26466343full,
         0xb9c9c59eea82d3c9ull, 0xaa290c0f57d5339dull},
        {289, 0xdeadbeefdeadbeefull, 0x0000000000000000ull, 0xddf9c6becacf61c5ull, 0x6742ee08692d4f1eull,
         0x1957c93a62fc0531ull, 0xd92376fd23ea3a67ull},
        {1000, 0x0000000000000000ull, 0x0000000000000000ull, 0x01c4168dca03d74bull, 0x3fb34a802fc0a036ull,
         0x5692a2d702351bfeull, 0x0c073084ee012f2eull},
        {4096, 0x0000000000000001ull, 0x0000000000000002ull, 0x6dba0baf631e27baull, 0x0f22e833b6d0563aull,
         0xd93f9f79517d28efull, 0xa7df106943820dd9ull},
        {65537, 0x0123456789abcdefull, 0xfedcba9876543210ull, 0xb056a42fff74b5fdull, 0x65ac75a2c2c0d936ull,
         0x1e345522a58dadc2ull, 0x3678ecb94683bba3ull},
    };
    for (const Case& c : cases)
    {
        // Adds the length to the failure messages below, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.length);
        // For length 0 the vector is empty and its data pointer may be null; neither form reads
        // through it then.
        std::vector<uint8_t> message(c.length);
        for (size_t i = 0; i < message.size(); ++i)
            message[i] = PatternByte(i);

        uint64_t hash1 = c.seed1;
        uint64_t hash2 = c.seed2;
        SpookyHash::Hash128(message.data(), message.size(), &hash1, &hash2);
        EXPECT_EQ(hash1, c.hash1);
        EXPECT_EQ(hash2, c.hash2);

        // Hash128 has written its result over the seeds, so both must be restored before the short
        // form runs on the same message.
        hash1 = c.seed1;
        hash2 = c.seed2;
        SpookyHash::Short(message.data(), message.size(), &hash1, &hash2);
        EXPECT_EQ(hash1, c.shortHash1);
        EXPECT_EQ(hash2, c.shortHash2);
    }
}

// Pins the exact switch-over. Moving the limit by even one byte would change the stored hashes of
// inputs at that length, while each form taken alone would still pass its own checks.
TEST(SpookyHash, Hash128TakesTheShortFormBelow192BytesOnly)
{
    std::vector<uint8_t> message(192);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = PatternByte(i);

    // The last length that takes the short form and the first that doesn't; both use the same
    // buffer, with 191 leaving out its final byte.
    for (size_t length : {size_t(191), size_t(192)})
    {
        // Both calls get the seeds 3 and 4, so a difference in the results can come only from the
        // form used.
        uint64_t long1 = 3, long2 = 4, short1 = 3, short2 = 4;
        SpookyHash::Hash128(message.data(), length, &long1, &long2);
        SpookyHash::Short(message.data(), length, &short1, &short2);
        if (length == 191)
        {
            EXPECT_EQ(long1, short1);
            EXPECT_EQ(long2, short2);
        }
        else
        {
            // One differing half is enough to show that another route was taken, so the second
            // half isn't compared.
            EXPECT_NE(long1, short1);
        }
    }
}

TEST(SpookyHash, ReadsUnalignedInputAndOnlyTheGivenBytes)
{
    // The copies sit at every offset inside a buffer whose bytes around them differ, so a
    // read outside the range or a misaligned load would change the result.
    for (size_t length : {size_t(5), size_t(40), size_t(191), size_t(300)})
    {
        // The four lengths take different paths. 5 bytes use only the tail switch; 40 make one
        // 32-byte round and a tail of 8; 191 make five rounds, a half round and a tail of 15; 300
        // make three 96-byte blocks and a partial one of 12.
        std::vector<uint8_t> message(length);
        for (size_t i = 0; i < length; ++i)
            message[i] = PatternByte(i);
        // The hash of the message in its own buffer is the yardstick; the copies below must give
        // the same pair from the same seeds.
        uint64_t expected1 = 9, expected2 = 10;
        SpookyHash::Hash128(message.data(), length, &expected1, &expected2);

        // Offsets 1 to 7 cover every shift of an 8-byte word other than zero, relative to the
        // start of the buffer.
        for (size_t offset = 1; offset < 8; ++offset)
        {
            // The fill changes with the offset, from 0xA6 to 0xAC, so stray bytes taken into the
            // hash would not be the same each time. The 16 extra bytes leave filler on both sides
            // of the copy: at offset 7 there are 7 bytes before it and 9 after it.
            std::vector<uint8_t> buffer(length + 16, static_cast<uint8_t>(0xA5 + offset));
            std::memcpy(buffer.data() + offset, message.data(), length);
            uint64_t hash1 = 9, hash2 = 10;
            SpookyHash::Hash128(buffer.data() + offset, length, &hash1, &hash2);
            // Both halves are compared, and the message names length and offset, since one failing
            // offset points to a load and a failure at all of them points to the range.
            EXPECT_EQ(hash1, expected1) << length << " at " << offset;
            EXPECT_EQ(hash2, expected2) << length << " at " << offset;
        }
    }
}
} // namespace
